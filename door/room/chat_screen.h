// The ANSI room screen: one framed window per person (never fewer than
// two), the caller's own window at the bottom, with dividing lines that
// slide when people arrive or leave.
#pragma once

#include <string>
#include <string_view>

namespace door {

void DrawChatFrame();
void ChangeLayout(int n);
void ClearWindow(int w);
void ClearAllWindows();
void LabelWindow(int row, std::string_view name);
void LabelWindows();
void RestoreMenuArea();
void SeparatorStep(int r);
void BottomStep(int r);

// The frame lines, 79 characters each.
std::string TopBorder();
std::string FramedRow();
std::string SeparatorLine();
std::string BottomBorder();

}  // namespace door
