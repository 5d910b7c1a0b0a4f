#pragma once

class QString;
class QWidget;
class Translations;

// Keeps a window's layout direction with the current language (right to left for Arabic)
// for as long as the window lives. Per window, so two clients in one process stay apart.
void followLayoutDirection(Translations &translations, QWidget *window);

// `text` kept as one left-to-right run inside text of either direction ("/main-hall" does not
// become "main-hall/" in an Arabic sentence).
QString isolatedLeftToRight(const QString &text);
