#pragma once

#include <QObject>

class AlertPresenter;
class AppState;
class ContentView;
class DestinationChooser;
class FinderHandoff;
class LanguageEnvironment;
class PaneBusyIndicator;
class PaneSheets;
class Scheduler;
class TransferFlow;

// Everything that changes files from one pane, attached to it: the sheets
// its requests show, the move and copy flow behind its destination request,
// and the busy indicator. The pane owns it; the services handed in outlive
// the pane.
class FileOperationFlows final : public QObject {
    Q_OBJECT
public:
    struct Services {
        AppState &appState;
        DestinationChooser &chooser;
        AlertPresenter &alerts;
        FinderHandoff &finder;
        LanguageEnvironment &language;
        Scheduler &scheduler;
    };

    FileOperationFlows(ContentView &pane, Services services);

    TransferFlow &transfers() const { return *m_transfers; }
    PaneSheets &sheets() const { return *m_sheets; }
    PaneBusyIndicator &busyIndicator() const { return *m_busy; }

private:
    TransferFlow *m_transfers;
    PaneSheets *m_sheets;
    PaneBusyIndicator *m_busy;
};
