#pragma once

#include <QString>

class QWidget;

namespace testing_support {

// Types text into a focused input key by key. QTest maps only ASCII to keys; other letters go
// in as key events carrying their text, as an input method delivers them.
void typeKeys(QWidget *input, const QString &text);

}  // namespace testing_support
