/*
 * Builds the pane's file operation helpers; the object is parented to the pane, so it is deleted
 * with it. The sheets are handed the transfer flow, which relies on m_transfers being declared,
 * and so initialised, before m_sheets.
 */
#include "views/browser/FileOperationFlows.h"

#include "views/browser/ContentView.h"
#include "views/browser/PaneBusyIndicator.h"
#include "views/browser/PaneSheets.h"
#include "views/browser/TransferFlow.h"

FileOperationFlows::FileOperationFlows(ContentView &pane, Services services)
    : QObject(&pane)
    , m_transfers(new TransferFlow(pane, services.appState, services.chooser, services.alerts,
                                   services.language))
    , m_sheets(
          new PaneSheets(pane, services.appState, *m_transfers, services.finder, services.language))
    , m_busy(new PaneBusyIndicator(services.appState, services.scheduler, pane))
{ }
