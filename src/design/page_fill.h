#pragma once

class PageScaffold;
class QWidget;

// A page whose state (a spinner, an empty or error view) fills the space below the header.
// The sliver takes the height the scaffold would leave empty, so its blocks can centre in it.
void claimRemainingHeight(PageScaffold *scaffold, QWidget *sliver);
// The child centred vertically in a box that takes what it is given.
QWidget *centredInBox(QWidget *child);
