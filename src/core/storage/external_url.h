#pragma once

class QUrl;

// Only web addresses (http or https with a host) leave the client.
bool isAllowedExternalUrl(const QUrl &url);

// Opens the address in the user's browser; false when refused or nothing could open it.
bool openExternalUrl(const QUrl &url);
