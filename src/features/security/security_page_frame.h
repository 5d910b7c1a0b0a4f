#pragma once

#include <QString>

class GlassBackButton;
class PageScaffold;
class QVBoxLayout;
class QWidget;
class Translations;

// A back button that pops the page holding it.
GlassBackButton *newPopBackButton(QWidget *page, const Translations &translations);

// The named, margin-free body a page rebuilds its parts into; returns its layout.
QVBoxLayout *newRebuiltBody(const QString &objectName, QWidget **body);

// Brings a failure under a long form into view once the new body is laid out.
void revealWhenLaidOut(QWidget *page, PageScaffold *scaffold, QWidget *banner);
