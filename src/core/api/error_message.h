#pragma once

#include <QString>

class AppError;
class Translations;

// The translated text to show for an error; never the server's own message.
QString errorMessage(const AppError &error, const Translations &translations);
