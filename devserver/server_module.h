#pragma once

class RouteTable;

// One resource of the API: its routes and its in-memory state.
class ServerModule {
 public:
  virtual ~ServerModule() = default;
  virtual void addRoutes(RouteTable &routes) = 0;
  // Back to the state right after seeding; the tenant store has been re-seeded already.
  virtual void reset() {}
};
