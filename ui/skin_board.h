#pragma once

struct SkinInfo;
class Stage;

// Puts the skin's two hole materials on every hole of the board: the "HolePart2" and
// "HolePart4" children of each hole's body (board/board_builder.h). A hole without them is
// left as it is.
void ApplySkinToStage(const SkinInfo& skin, const Stage& stage);
