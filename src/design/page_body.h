#pragma once

class PageScaffold;
class QVBoxLayout;
class QWidget;

// The body takes the height the scaffold would leave empty, so its blocks can centre in it.
void claimRemainingHeight(PageScaffold *scaffold, QWidget *body);
// The child centred in a box that grows with the body (spinners, small states).
QWidget *centredInBody(QWidget *child);
// Puts `next` where `previous` stood in the screen's layout (or adds it), deletes `previous`,
// lets `body` take the remaining height and returns `next`.
PageScaffold *placeScaffold(QVBoxLayout *layout, PageScaffold *previous, PageScaffold *next,
                            QWidget *body);
