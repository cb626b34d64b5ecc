// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/preview_tables.h"

namespace bxw {

// A font entry is keyed by face, size and style joined with '|', so "Arial", 10, 1 gives
// "Arial|10|1". Gadgets with the same font share one entry. Each gadget refers to its entry only
// through that key in its style.
void PreviewTables::Font(const QString& gadgetName, const QString& face, int size, int style) {
  const QString key =
      face + QLatin1Char('|') + QString::number(size) + QLatin1Char('|') + QString::number(style);
  auto it = PreviewFont.find(key);
  if (it == PreviewFont.end()) {
    PreviewFontEntry entry;
    entry.face = face;
    entry.size = size;
    entry.style = style;
    it = PreviewFont.insert(key, entry);
  }
  // This is set whether the entry was just made or already there.
  it->inUse = true;
  PreviewStyle[gadgetName].fontKey = key;
}

// A which of 1 sets the front colour and any other value sets the back colour. The has-flags tell
// a colour that was set apart from the default 0.
void PreviewTables::Colour(const QString& gadgetName, qint64 colour, int which) {
  PreviewStyleEntry& style = PreviewStyle[gadgetName];
  if (which == 1) {
    style.frontColour = colour;
    style.hasFrontColour = true;
  } else {
    style.backColour = colour;
    style.hasBackColour = true;
  }
}

// operator[] creates an empty style entry the first time a gadget is named, so any of these calls
// registers the gadget.
void PreviewTables::Tooltip(const QString& gadgetName, const QString& tooltip) {
  PreviewStyle[gadgetName].tooltip = tooltip;
}

}  // namespace bxw
