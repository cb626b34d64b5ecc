// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the dialog XML import and checks that it never crashes and always
// leaves a consistent design: one root "dialogs" without a parent, every object reachable from
// it, parent and children lists agreeing. An imported design must also survive its own export.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "model/class_schema.h"
#include "model/design_tree.h"
#include "xml/dialog_xml_reader.h"
#include "xml/dialog_xml_writer.h"
#include "xml/xml_export.h"

namespace {

// Aborts so the fuzzer counts the input as a crash.
void Fail(const char* what) {
  std::fprintf(stderr, "invalid design after import: %s\n", what);
  std::abort();
}

// Walks the tree from "dialogs" and counts each visited object. Every key must be lowercase and
// must look up to the same object. childLinks must match children position by position. Each child
// must exist and name this object as its parent, and each parent must list the object exactly
// once. The final count must equal the tree's size, so no object sits outside the walk.
void CheckTree(const bxw::DesignTree& tree) {
  const bxw::DesignObject* root = tree.Find(QStringLiteral("dialogs"));
  if (!root) Fail("no root");
  if (!root->parentKey.isEmpty()) Fail("root has a parent");
  int reached = 0;
  tree.WalkTree(QStringLiteral("dialogs"),
                std::function<bool(const bxw::DesignObject&)>([&](const bxw::DesignObject& o) {
                  ++reached;
                  if (o.key != o.key.toLower() || tree.Find(o.key) != &o) Fail("key mismatch");
                  if (o.childLinks.size() != static_cast<size_t>(o.children.size()))
                    Fail("child links out of step");
                  for (size_t i = 0; i < o.childLinks.size(); ++i)
                    if (o.childLinks[i]->key != o.children[static_cast<qsizetype>(i)] ||
                        tree.Find(o.childLinks[i]->key) != o.childLinks[i])
                      Fail("a child link names another object");
                  for (const QString& c : o.children) {
                    const bxw::DesignObject* child = tree.Find(c);
                    if (!child) Fail("missing child");
                    if (child->parentKey != o.key) Fail("child names another parent");
                  }
                  if (!o.parentKey.isEmpty()) {
                    const bxw::DesignObject* p = tree.Find(o.parentKey);
                    if (!p || p->children.count(o.key) != 1) Fail("parent does not list child");
                  }
                  return false;
                }));
  if (reached != tree.Size()) Fail("unreachable objects");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once for all inputs.
  static const bxw::ClassSchema schema;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  bxw::XmlLoadResult result = bxw::LoadDialogXml(schema, bytes);
  if (result.status != bxw::XmlLoadStatus::Loaded) {
    // Any status other than Loaded must come with no design.
    if (result.design) Fail("a refused import answered a design");
    return 0;
  }
  if (!result.design) Fail("no design");
  const bxw::DesignTree& tree = *result.design;
  if (!bxw::HasValidRoot(tree)) return 0;  // the designer replaces it by an empty design
  CheckTree(tree);
  bxw::DialogXmlWriter writer;
  // The design's file bytes must import again and pass the same checks with the same object count,
  // and its fingerprint must be 8 long.
  const QByteArray exported = bxw::DesignFileBytes(tree, schema);
  if (bxw::WholeDocumentFingerprint(tree, schema).size() != 8) Fail("fingerprint");
  const bxw::XmlLoadResult second = bxw::LoadDialogXml(schema, exported);
  if (second.status != bxw::XmlLoadStatus::Loaded || !second.design)
    Fail("own export does not import");
  CheckTree(*second.design);
  if (second.design->Size() != tree.Size()) Fail("round trip changed the object count");
  return 0;
}
