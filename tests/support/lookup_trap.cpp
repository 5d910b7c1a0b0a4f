// Preloaded into a process under test: every name lookup is written to the file named by
// ZELPO_LOOKUP_LOG (standard error without it) and fails, so a test sees each name its
// process asked the resolver for and none of them leaves the machine. Numeric addresses ask
// no resolver and pass through.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Appends one "kind name" line per lookup. The log is opened and closed each time, so no
// descriptor or lock is held between calls, and O_APPEND puts each write at the end of the file
// even when several processes share it.
void noteLookup(const char *kind, const char *name) {
  char line[512];
  const int length = std::snprintf(line, sizeof line, "%s %s\n", kind, name ? name : "(none)");
  if (length <= 0) return;
  const char *path = std::getenv("ZELPO_LOOKUP_LOG");
  const int fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : 2;
  // A log that cannot be opened loses the note only; the callers refuse the lookup all the same.
  if (fd < 0) return;
  // snprintf returns the length the whole line would need, not what it stored. A 600-character
  // name passed to getaddrinfo gives 613, and min(613, 511) keeps the write inside the buffer.
  const ssize_t written = write(fd, line, size_t(std::min(length, int(sizeof line) - 1)));
  (void)written;
  if (fd != 2) close(fd);
}

bool isNumericAddress(const char *node) {
  unsigned char address[sizeof(in6_addr)];
  return inet_pton(AF_INET, node, address) == 1 || inet_pton(AF_INET6, node, address) == 1;
}

const char *addressText(const void *address, socklen_t length, int family, char *buffer,
                        socklen_t size) {
  return inet_ntop(family, address, buffer, size) ? buffer
         : length == 0                            ? "(empty)"
                                                  : "(unreadable)";
}

}  // namespace

extern "C" {

// A null node asks for a wildcard or loopback address, and AI_NUMERICHOST forbids a lookup, so
// both go through. The service name plays no part in the decision.
int getaddrinfo(const char *node, const char *service, const addrinfo *hints, addrinfo **res) {
  const bool numeric =
      !node || isNumericAddress(node) || (hints && (hints->ai_flags & AI_NUMERICHOST));
  if (!numeric) {
    noteLookup("getaddrinfo", node);
    return EAI_FAIL;
  }
  using Real = int (*)(const char *, const char *, const addrinfo *, addrinfo **);
  // RTLD_NEXT finds the definition after this library's own; a plain call by name would come back
  // here and recurse. The static keeps the pointer for later calls.
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real ? real(node, service, hints, res) : EAI_FAIL;
}

int getnameinfo(const sockaddr *address, socklen_t length, char *host, socklen_t hostLength,
                char *service, socklen_t serviceLength, int flags) {
  // Only a caller that wants a host name causes a reverse lookup. Asking for the service alone, or
  // for the host in numeric form, goes to the real function.
  if (host && hostLength > 0 && !(flags & NI_NUMERICHOST)) {
    char text[INET6_ADDRSTRLEN] = "(unknown)";
    if (address && address->sa_family == AF_INET)
      addressText(&reinterpret_cast<const sockaddr_in *>(address)->sin_addr, length, AF_INET, text,
                  sizeof text);
    else if (address && address->sa_family == AF_INET6)
      addressText(&reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr, length, AF_INET6,
                  text, sizeof text);
    noteLookup("getnameinfo", text);
    return EAI_FAIL;
  }
  using Real = int (*)(const sockaddr *, socklen_t, char *, socklen_t, char *, socklen_t, int);
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getnameinfo"));
  return real ? real(address, length, host, hostLength, service, serviceLength, flags) : EAI_FAIL;
}

// The older calls, numeric or not, have no place in this client: any use is noted.
hostent *gethostbyname(const char *name) {
  noteLookup("gethostbyname", name);
  // This family reports failure through a null result and h_errno, not through a return code.
  h_errno = NO_RECOVERY;
  return nullptr;
}

hostent *gethostbyname2(const char *name, int) {
  noteLookup("gethostbyname2", name);
  h_errno = NO_RECOVERY;
  return nullptr;
}

// The reentrant form hands its error back through the caller's pointers as well as the return
// value, and leaves h_errno alone.
int gethostbyname_r(const char *name, hostent *, char *, size_t, hostent **result, int *error) {
  noteLookup("gethostbyname_r", name);
  *result = nullptr;
  *error = NO_RECOVERY;
  return ENOENT;
}

int gethostbyname2_r(const char *name, int, hostent *, char *, size_t, hostent **result,
                     int *error) {
  noteLookup("gethostbyname2_r", name);
  *result = nullptr;
  *error = NO_RECOVERY;
  return ENOENT;
}

// The address is not turned into text, so the log line reads "gethostbyaddr (none)".
hostent *gethostbyaddr(const void *, socklen_t, int) {
  noteLookup("gethostbyaddr", nullptr);
  h_errno = NO_RECOVERY;
  return nullptr;
}

}  // extern "C"
