#pragma once

#include <QString>

class AppError;
class Translations;

// The text of a failed bill action: a refusal the bill knows by its code in its own words,
// any other error as errorMessage gives it.
QString billErrorText(const AppError &error, const Translations &translations);
