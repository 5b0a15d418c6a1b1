// Ending the desktop program cleanly when the system asks it to stop.
//
// At logout or shutdown the session sends SIGTERM (a terminal sends SIGINT or
// SIGHUP). Without a handler the process dies on the spot and what it would
// clean at exit stays behind: the private folders of drawn images and of
// files dragged out, which can hold document text. quitOnTerminationSignals()
// turns those signals into a normal end of the event loop (without the
// leaving question: the system will not wait for an answer), so every exit
// path removes them.
//
// Thread-safety: call once from main(), after the application object exists.
#pragma once

namespace tarvela::host {

void quitOnTerminationSignals();

}  // namespace tarvela::host
