#pragma once

#include "design/page_scaffold.h"

#include <QString>

class QVBoxLayout;
class QWidget;
class Translations;

// The named, margin-free body a page rebuilds its parts into; returns its layout.
QVBoxLayout *newRebuiltBody(const QString &objectName, QWidget **body);

// Puts a scaffold of the fields with a back button that pops the page and body as its only
// sliver where previous stood in layout; returns the new scaffold.
PageScaffold *placeBackPage(QWidget *page, QVBoxLayout *layout, PageScaffold *previous,
                            const Translations &translations, PageScaffoldFields fields,
                            QWidget *body);

// Brings a failure under a long form into view once the new body is laid out.
void revealWhenLaidOut(QWidget *page, PageScaffold *scaffold, QWidget *banner);
