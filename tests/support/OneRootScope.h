#pragma once

#include "model/search/NoiseExclusionMatcher.h"
#include "search/store/IndexScopeSource.h"

#include <QList>
#include <QString>
#include <QStringList>

// The program's scope reduced to one eager root: nothing deferred, no
// exclusions of the user's (the store leaves the database's folder out).
class OneRootScope final : public IndexScopeSource {
public:
    explicit OneRootScope(QString root)
        : m_root(std::move(root))
    { }
    QStringList roots() override { return {m_root}; }
    QStringList deferredRoots() override { return {}; }
    QStringList protectedSubdirs() override { return {}; }
    QList<NoiseExclusionMatcher::Rule> exclusionRules() override { return {}; }

private:
    QString m_root;
};
