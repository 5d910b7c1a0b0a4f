#pragma once

class QWidget;

// Keeps `widget`, a part of a page's scrolling content, at least as tall as the room the page
// shows below its top (and never lower than `minimum`), so a state it centres (nothing found,
// an error) stands in the middle of what is left under the header rather than high up.
void keepFillingPageRest(QWidget *widget, int minimum);
