// Where everything sits on the 640 x 350 screen, in screen pixels (inclusive rectangles).
#pragma once

namespace layout {

constexpr int kTopLineBottom = 7;

constexpr int kLeftPanelLeft = 0, kLeftPanelTop = 8, kLeftPanelRight = 103, kLeftPanelBottom = 217;

// The score area and its grid of 8 x 8 cells: columns 0..58, rows 0..25.
constexpr int kScoreLeft = 104, kScoreTop = 8, kScoreRight = 576, kScoreBottom = 216;
constexpr int kScoreDrawRight = 575;  // measures are clipped here
constexpr int kScoreColumns = 59;
constexpr int kScoreRows = 26;
constexpr int kCellSize = 8;
constexpr int kScoreFirstCell = kScoreLeft / kCellSize;  // 13

constexpr int kModePanelLeft = 578, kModePanelTop = 8, kModePanelBottom = 116;
constexpr int kPanelDividerX = 577;
constexpr int kToolPanelTop = 117, kToolPanelBottom = 276, kToolPanelBottom3D = 238;

constexpr int kTitleLeft = 0, kTitleTop = 218, kTitleRight = 577, kTitleBottom = 276,
              kTitleBottom3D = 238;
constexpr int kTitleLineY = 217;
constexpr int kMeasureBarLeft = 7, kMeasureBarTop = 222, kMeasureBarRight = 570,
              kMeasureBarBottom = 237;

constexpr int kKeyboardTop = 277, kKeyboardTop3D = 238, kKeyboardBottom = 335;
constexpr int kStatusTop = 336, kStatusBottom = 348;
constexpr int kMarkerRowY = 349;

// Staff lines in viewport pixels.
constexpr int kTrebleTopLineY = 48, kTrebleBottomLineY = 80;
constexpr int kBassTopLineY = 144, kBassBottomLineY = 176;
constexpr int kTrebleTopRow = 6, kBassTopRow = 18;

// Screen x of a score column, and the column of a screen x.
constexpr int screenXOfColumn(int column) {
    return kScoreLeft + kCellSize * column;
}

}  // namespace layout
