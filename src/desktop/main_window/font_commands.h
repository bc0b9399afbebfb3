// Choosing the sender and addressee (To) fonts in the font chooser.
#pragma once

#include <string>

#include "desktop/state/program_state.h"

namespace qm {

// The sender font: SenderFontButton and Edit > "Set Sender Font".
void ChooseSenderFont(Program& program);

// The addressee font: ToFontButton and Edit > "Set To Font".
void ChooseToFont(Program& program);

// The labels' font, from the print list and Return Address Labels: kept with
// the book; until one is chosen the chooser shows the addressee's face at the
// size that suits an Avery 5160.
void ChooseLabelFont(Program& program);

// The style text of the chooser's bits (256 bold, 512 italic, 4 underline),
// each later test overriding an earlier: "None", "Bold", "Underlined",
// "Italic", "Bold & Italic".
std::string StyleTextOf(int chooserBits);

}  // namespace qm
