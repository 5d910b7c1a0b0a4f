#pragma once

#include <QString>

class AppError;
class Translations;

// The text of a failed staff request: the staff endpoints' own codes, else the general text.
QString staffErrorMessage(const AppError &error, const Translations &translations);
