// The folding state of a source as the settings block stores it: one bit per fold
// point (1 expanded), six bits to a character, the first fold point the lowest bit.
#include "sources.h"

namespace {

constexpr std::string_view FoldAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890+-";

}  // namespace

std::string EncodeFoldingState(const std::vector<bool>& foldPointsExpanded, bool isCode) {
  if (!isCode || foldPointsExpanded.empty()) return "";
  std::string text;
  int value = 63, bit = 0;
  for (bool expanded : foldPointsExpanded) {
    if (!expanded) value &= ~(1 << bit);
    if (++bit == 6) {
      text += FoldAlphabet[size_t(value)];
      value = 63;
      bit = 0;
    }
  }
  text += FoldAlphabet[size_t(value)];
  return text;
}

std::vector<bool> DecodeFoldingState(std::string_view text, size_t foldPoints) {
  std::vector<bool> expanded(foldPoints, true);
  for (size_t i = 0; i < foldPoints && i / 6 < text.size(); ++i) {
    size_t value = FoldAlphabet.find(text[i / 6]);
    if (value != std::string_view::npos) expanded[i] = (value >> (i % 6)) & 1;
  }
  return expanded;
}
