EnableExplicit

;{ Runtime constants and procedures }

	Runtime Procedure OnQuit()
	EndProcedure

	DeclareModule WindowMain
		Declare EventButtonStart()
		Declare EventButtonStop()
	EndDeclareModule
	Module WindowMain
		Runtime Procedure EventButtonStart()
		EndProcedure
		Runtime Procedure EventButtonStop()
		EndProcedure
	EndModule

	DeclareModule settings
		Declare eManage()
	EndDeclareModule
	Module settings
		Runtime Procedure eManage()
		EndProcedure
	EndModule

;}

;{ Dialogs XML }

; Generated with Boxwright [1.0.1.8], 2025/01/31 17:05:09
Global DialogsXML$ = #Empty$ +
	"<dialogs>" +
	"	<window name='backup' text='Backup' minwidth='300'>" +
	"		<vbox>" +
	"			<text text='Choose what to copy, then start.'/>" +
	"			<hbox>" +
	"				<button text='Start' onevent='WindowMain::EventButtonStart()'/>" +
	"				<button text='Settings' onevent='settings::eManage()'/>" +
	"				<button text='Stop' onevent='WindowMain::EventButtonStop()'/>" +
	"				<button name='quit' text='Quit' onevent='OnQuit()'/>" +
	"			</hbox>" +
	"			<checkbox text='Verify after copying' onevent='windowmain::eventbuttonstart()'/>" +
	"		</vbox>" +
	"	</window>" +
	"</dialogs>"

;}

;{ Dialogs UI }

	Global dlg_backup = CreateDialog(#PB_Any)
	Global backup


	;{ Callbacks: backup }

		; Event handlers here

	;}


	Procedure InitDialogs()
		Protected DialogsXML = ParseXML(#PB_Any, DialogsXML$)

		; Open dialogs, enum controls, bind events, customize
		If OpenXMLDialog(dlg_backup, DialogsXML, "backup")
			backup = DialogWindow(dlg_backup)

			RefreshDialog(dlg_backup)
		EndIf

		; Cls
		If IsXML(DialogsXML): FreeXML(DialogsXML): EndIf
		DialogsXML$ = #Empty$
	EndProcedure

;}


; Main
InitDialogs()

Repeat
	Define E = WaitWindowEvent()
	Select E
		Case #PB_Event_CloseWindow: break
	EndSelect
Forever
