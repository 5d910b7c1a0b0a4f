#pragma once

#include <type_traits>

// The services of the whole run: they live in the application scope, and a sign-in's scope
// reads them from there. Everything else a sign-in's scope is asked for (what was loaded for
// or chosen by the signed-in user) is its own and goes with it.
template <class T>
struct RunWide : std::false_type {};

// Made by every scope for itself: the application scope's follows the whole run, a
// sign-in's keeps to that sign-in.
template <class T>
struct InEveryScope : std::false_type {};

#define ZELPO_RUN_WIDE(key, Type) \
  key Type;                       \
  template <>                     \
  struct RunWide<Type> : std::true_type {}

// Transport, sign-in and configuration.
ZELPO_RUN_WIDE(class, ApiClient);
ZELPO_RUN_WIDE(class, TokenStore);
ZELPO_RUN_WIDE(class, AuthRepository);
ZELPO_RUN_WIDE(class, AuthNotifier);
ZELPO_RUN_WIDE(class, LoginService);
ZELPO_RUN_WIDE(class, PasswordChangeService);
ZELPO_RUN_WIDE(class, RealtimeClient);
ZELPO_RUN_WIDE(class, RemoteConfigNotifier);
ZELPO_RUN_WIDE(class, Updater);
// The device's own preferences and texts.
ZELPO_RUN_WIDE(class, PreferencesStore);
ZELPO_RUN_WIDE(class, SharedPreferences);
ZELPO_RUN_WIDE(class, Translations);
ZELPO_RUN_WIDE(class, TranslationsRevision);
ZELPO_RUN_WIDE(class, ThemeModeNotifier);
ZELPO_RUN_WIDE(class, GlassQualityService);
ZELPO_RUN_WIDE(class, KitchenMuteNotifier);
ZELPO_RUN_WIDE(class, ReadyMuteNotifier);
ZELPO_RUN_WIDE(class, KitchenStationNotifier);
// Platform services and the clocks and delays that tests put in place.
ZELPO_RUN_WIDE(class, FileSaver);
ZELPO_RUN_WIDE(class, ChimePlayer);
ZELPO_RUN_WIDE(class, ScreenWake);
ZELPO_RUN_WIDE(class, ClockNotifier);
ZELPO_RUN_WIDE(struct, LiveReloadDelays);
ZELPO_RUN_WIDE(class, ReportClock);
ZELPO_RUN_WIDE(class, HistoryClock);
ZELPO_RUN_WIDE(class, ActivityClock);
ZELPO_RUN_WIDE(struct, DeletionClock);

#undef ZELPO_RUN_WIDE

class CurrentUserNotifier;
template <>
struct InEveryScope<CurrentUserNotifier> : std::true_type {};
