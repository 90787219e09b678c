#pragma once
// The small description language of skinned controls' window texts: fields separated by "#".

#include <string>
#include <vector>

namespace skin {

// Dialog push button: "caption#image base#order". An image base "@N" asks for the three-piece
// look, with an N-pixel bold "Times New Roman" caption when N is above 0.
struct PushButtonText {
    std::string caption;
    std::string imageBase = "BLANK_B";
    int order = 0;
    bool threePiece = false;
    int largeCaption = 0;  // pixels; 0: none
};
PushButtonText ParsePushButtonText(const std::string& text);

// Bar image button: "caption#image base#left#top".
struct BarButtonText {
    std::string caption;
    std::string imageBase;
    int left = 0;
    int top = 0;
};
BarButtonText ParseBarButtonText(const std::string& text);

// Check box or radio button: "caption#b" draws the caption semi-bold.
struct CheckText {
    std::string caption;
    bool bold = false;
};
CheckText ParseCheckText(const std::string& text);

// The text cut at every `separator`: "" gives one empty field.
std::vector<std::string> SplitFields(const std::string& text, char separator);
// A decimal number at the start of the text (after blanks, with a sign); 0 when there is none.
int LeadingNumber(const std::string& text);

}  // namespace skin
