#pragma once

#include <QString>

class AppError;
class Translations;

// The text of a failed two-factor request: the feature's own for its codes, else the
// general error text.
QString totpErrorMessage(const AppError &error, const Translations &translations);
bool isTotpAlreadyEnabled(const AppError &error);

// The secret in groups of four for reading aloud or typing: blanks removed, case kept.
QString groupSecret(const QString &secret);
