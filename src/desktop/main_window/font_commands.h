// Choosing the sender and addressee (To) fonts in the font chooser.
#pragma once

#include <string>

#include "desktop/state/program_state.h"

namespace qm {

// The sender font: SenderFontButton and Edit > "Set Sender Font".
void ChooseSenderFont(Program& program);

// The addressee font: ToFontButton and Edit > "Set To Font".
void ChooseToFont(Program& program);

// The style text of the chooser's bits (256 bold, 512 italic, 4 underline),
// each later test overriding an earlier: "None", "Bold", "Underlined",
// "Italic", "Bold & Italic".
std::string StyleTextOf(int chooserBits);

}  // namespace qm
