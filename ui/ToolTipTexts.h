#pragma once
// The tooltips of the window's controls and buttons, in the user's language: one row per widget,
// in the form of the language binder's table (a key shown on several widgets has several rows).
// The keys follow the program's messages in the section "program" of the language files.
#include <span>

#include "ui/LanguageBinder.h"

namespace quill::ui {

constexpr int kFirstToolTipKey = 413;
constexpr int kLastToolTipKey = 534;

std::span<const BoundText> ToolTipTexts();

} // namespace quill::ui
