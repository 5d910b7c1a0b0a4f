#pragma once

#include <QString>

// The one spelling of a text that every way of typing it shares, NFKC and case folded, so that
// "ſecure@demo.example" and "SECURE@demo.example" name the same account wherever it is looked up
// or counted.
QString foldForMatching(const QString &text);
