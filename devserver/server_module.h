#pragma once

struct HttpRequest;
class RouteTable;

// One resource of the API: its routes and its in-memory state.
class ServerModule {
 public:
  virtual ~ServerModule() = default;
  virtual void addRoutes(RouteTable &routes) = 0;
  // Back to the state right after seeding; the tenant store has been re-seeded already.
  virtual void reset() {}
  // Every request below "/v1" as it arrives, before any planned delay, and once it has run
  // (or been refused by a fault): lets a module know what is still in flight.
  virtual void requestArrived(const HttpRequest &) {}
  virtual void requestFinished(const HttpRequest &) {}
};
