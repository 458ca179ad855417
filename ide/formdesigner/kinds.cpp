// Gadget kind table: the designer's view of the shared form vocabulary (kind
// numbers, icons and designer bits), and the flag name lookup. Built once on
// first use from the shell's tables and only read afterwards.
#include "ide/formdesigner/formdesigner.h"

#include "ide/shell/formvocabulary.h"

namespace {

std::vector<FormFlagConstant> ToConstants(std::span<const FormFlag> flags) {
  std::vector<FormFlagConstant> constants;
  for (const FormFlag& flag : flags) constants.push_back({flag.Name, flag.Bit});
  return constants;
}

std::vector<FormGadgetKind> BuildKinds() {
  std::vector<FormGadgetKind> kinds;
  for (const FormGadgetType& type : FormGadgetTypes())
    kinds.push_back({type.Name, type.Code, type.Icon, type.Category, ToConstants(type.Flags),
                     std::vector<std::string_view>(type.Events.begin(), type.Events.end())});
  return kinds;
}

}  // namespace

const std::vector<FormGadgetKind>& FormGadgetKinds() {
  static const std::vector<FormGadgetKind> kinds = BuildKinds();
  return kinds;
}

const std::vector<FormFlagConstant>& FormFontFlagConstants() {
  static const std::vector<FormFlagConstant> fonts = ToConstants(FormFontFlags());
  return fonts;
}

const FormGadgetKind* FormFindKind(int64_t type) {
  for (const FormGadgetKind& kind : FormGadgetKinds())
    if (kind.type == type) return &kind;
  return nullptr;
}

int64_t FormConstantValue(std::string_view name) {
  for (const FormGadgetKind& kind : FormGadgetKinds())
    for (const FormFlagConstant& flag : kind.flags)
      if (flag.name == name) return flag.bit;
  for (const FormFlagConstant& flag : FormFontFlagConstants())
    if (flag.name == name) return flag.bit;
  return 0;
}

bool FormOpensGadgetList(const FormGadget& gadget) {
  switch (gadget.type) {
    case FormKindContainer: case FormKindPanel: case FormKindScrollArea: return true;
    case FormKindFrame: return (gadget.flags & FormFrameContainerBit) != 0;
    default: return false;
  }
}
