#pragma once

#include <QString>

class AppError;
class Translations;

// The menu's own texts for the codes of its writes; errorMessage for every other failure.
QString menuErrorText(const AppError &error, const Translations &translations);
