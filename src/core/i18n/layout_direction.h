#pragma once

class QWidget;
class Translations;

// Keeps a window's layout direction with the current language (right to left for Arabic)
// for as long as the window lives. Per window, so two clients in one process stay apart.
void followLayoutDirection(Translations &translations, QWidget *window);
