#pragma once

#include <QMargins>
#include <QSize>

// The sizes the views share, in device-independent pixels: one table, so that
// two views that should line up cannot drift apart.
namespace Metrics {

// Sheets: one column inset on every side, its rows a fixed gap apart, at a
// width that stays put whatever rows come and go.
inline constexpr int sheetInset = 20;
inline constexpr int sheetSpacing = 12;
inline constexpr int createSheetWidth = 360;
inline constexpr int renameSheetWidth = 360;
inline constexpr int deleteSheetWidth = 360;
inline constexpr int conflictSheetWidth = 460;
inline constexpr int batchRenameSheetWidth = 520;
// The conflict list scrolls beyond this height.
inline constexpr int conflictListMaximumHeight = 260;

// Popovers and their rows.
inline constexpr QSize viewOptionsSize {260, 530};
// A row's text inset from the popover's edges. A popover's title bar, field
// and key-hint bar keep the same inset at the sides, so that their texts
// start in one column with the rows'.
inline constexpr int rowInsetX = 12;
// A popover's field inset: at the sides and above and below.
inline constexpr QMargins fieldInsets {rowInsetX, 8, rowInsetX, 8};
inline constexpr QMargins titleBarInsets {rowInsetX, 8, rowInsetX, 8};
inline constexpr QMargins hintBarInsets {rowInsetX, 6, rowInsetX, 6};
// The gap kept between a popover and the edges of its window.
inline constexpr int popoverWindowMargin = 8;

// The settings window's tabs, in their order: the content size of each (the
// general tab's height follows its form, and it is at least that wide).
inline constexpr QSize settingsTabSizes[] {{420, 0},   {420, 300}, {420, 300}, {460, 360},
                                           {460, 360}, {520, 460}, {420, 300}};

// The pane never gets narrower than this; the window's shell keeps it
// beside the sidebar and the panels.
inline constexpr int paneMinimumWidth = 560;
// The inset at the sides of the pane's toolbar and address bar: their first
// buttons and the breadcrumbs start in one column.
inline constexpr int paneBarInsetX = 12;
// How far above the lower edge of the pane (or the window) a toast stands.
inline constexpr int toastBottomInset = 48;
// The least room between a toast and the sides of the pane (or the window):
// a longer text wraps.
inline constexpr int toastSideInset = paneBarInsetX;
// The least room between a box floating over the pane and the bar below it.
inline constexpr int floatingGap = 8;

}  // namespace Metrics
