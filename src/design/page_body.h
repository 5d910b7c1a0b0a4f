#pragma once

class PageScaffold;
class QWidget;

// The body takes the height the scaffold would leave empty, so its blocks can centre in it.
void claimRemainingHeight(PageScaffold *scaffold, QWidget *body);
// The child centred in a box that grows with the body (spinners, small states).
QWidget *centredInBody(QWidget *child);
