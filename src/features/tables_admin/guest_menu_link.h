#pragma once

#include <QString>

#include <optional>

// The host that guest links of a local API point at: the guest menu's development server.
inline constexpr char16_t kLocalGuestHost[] = u"menu.zelpo.localhost";
inline constexpr int kLocalGuestPort = 8880;

// guestMenuLink: the public guest menu of the branch for the table's QR token, under the
// company's own host. None when a slug is not one of a-z, 0-9 and "-": the server's slugs go
// into a host name and a path, and anything else could send guests to another site.
std::optional<QString> guestMenuLink(const QString &apiBase, const QString &branchSlug,
                                     const QString &qrToken, const QString &tenantSlug);
