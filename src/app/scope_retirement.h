#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class StateScope;

// Ends a sign-in's scope once every widget built over it has gone (pages and sheets are
// deleted later, and they reach into the scope until then); at once when none is left.
// `owner` takes any scope still waiting when it goes itself.
void retireScopeAfter(std::unique_ptr<StateScope> scope, const QList<QPointer<QObject>> &users,
                      QObject *owner);
