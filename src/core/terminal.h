#pragma once

namespace ostrima {

class Clock;
class Db;
class Interaction;
class Printer;
struct Session;

// What an operation works with on this terminal: its database, the main screen's session,
// the person it asks and tells, the clock and the printer outputs. Built once by the
// program, the scripted terminal or a test, and handed to operations as one reference.
struct Terminal {
    Db& db;
    Session& session;
    Interaction& ui;
    const Clock& clock;
    const Printer& printer;
};

} // namespace ostrima
