#pragma once

class QWidget;
class ViewController;

// Things that hold the screens below them still while an operation runs, and leave their look alone: the blocking
// spinner, an upload's progress box. While a block shows, no press reaches what is stacked under it in its window (or
// the views that hold it): not a mouse's or a finger's, not a key's (Space or Return on the focused control, typing,
// shortcuts), not a screen reader's action. Unlike a cover (ModalCovers), a block disables nothing, so the screen keeps
// its colours and its controls say they are available; the press simply does nothing. A block stops blocking once it
// is hidden or deleted. It lives beside the covers, in the window's code.
class PressBlocks
{
public:
    // With a screen, the block is that screen's too: it goes once the screen has disappeared, or with the screen
    // (ViewController::keepOverlayWhileShown), whatever took the screen away.
    static void blockWhileShown(QWidget *block, ViewController *screen = nullptr);
    // Whether a press meant for the widget is stopped now, because a block shows over it.
    static bool isBlocked(const QWidget *widget);
    // Installs the screen reader's side of the blocks; any number of calls install it once. Windows do it when made,
    // before the reader has met any control.
    static void install();
};
