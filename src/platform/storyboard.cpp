/*
 * Keeps a process-wide registry of scene builders, initial scenes and segues, keyed by storyboard
 * name, and creates controllers from it. Registering only fills hash tables. instantiate calls the
 * builder and tags the new controller with its storyboard and identifier. _makeSegue later reads
 * that tag back from the source controller to find the segue and build its destination.
 */
#include "platform/storyboard.h"

#include "platform/viewcontroller.h"

#include <QHash>

namespace {

struct SegueEntry
{
    QString destination;
    StoryboardSegue::Kind kind;
};

struct Registry
{
    QHash<QString, Storyboard::Builder> scenes;     // "storyboard\nidentifier"
    QHash<QString, QString> initial;                // storyboard -> identifier
    QHash<QString, SegueEntry> segues;              // "storyboard\nsource\nsegue"
};

Registry &registry()
{
    // A function-local static, so scenes registered from static initialisers in other files find
    // the registry built, whatever the initialisation order.
    static Registry r;
    return r;
}

QString key(const QString &a, const QString &b)
{
    // Joins names with a newline: key("Main", "tabBar") gives "Main\ntabBar", and segue keys nest
    // it, as "Main\ntabBar\nshowDetail".
    return a + QLatin1Char('\n') + b;
}

} // namespace

void Storyboard::registerScene(const QString &storyboard, const QString &identifier, Builder builder)
{
    // Registering the same storyboard and identifier again replaces the earlier builder.
    registry().scenes.insert(key(storyboard, identifier), std::move(builder));
}

void Storyboard::setInitialScene(const QString &storyboard, const QString &identifier)
{
    registry().initial.insert(storyboard, identifier);
}

void Storyboard::registerSegue(const QString &storyboard, const QString &source, const QString &segueIdentifier,
                               const QString &destinationIdentifier, StoryboardSegue::Kind kind)
{
    registry().segues.insert(key(key(storyboard, source), segueIdentifier), {destinationIdentifier, kind});
}

bool Storyboard::hasScene(const QString &storyboard, const QString &identifier)
{
    return registry().scenes.contains(key(storyboard, identifier));
}

ViewController *Storyboard::instantiate(const QString &storyboard, const QString &identifier)
{
    const auto it = registry().scenes.constFind(key(storyboard, identifier));
    if (it == registry().scenes.constEnd()) {
#ifndef NDEBUG
        qDebug("storyboard: no scene \"%s\" in \"%s\" yet", qPrintable(identifier), qPrintable(storyboard));
#endif
        return nullptr;
    }
    ViewController *controller = (*it)();
    // The tag lets segues started from this controller find its storyboard and scene.
    if (controller)
        controller->_setStoryboard(storyboard, identifier);
    return controller;
}

ViewController *Storyboard::instantiateInitial(const QString &storyboard)
{
    const auto it = registry().initial.constFind(storyboard);
    if (it == registry().initial.constEnd()) {
#ifndef NDEBUG
        qDebug("storyboard: \"%s\" has no initial scene yet", qPrintable(storyboard));
#endif
        return nullptr;
    }
    return instantiate(storyboard, *it);
}

StoryboardSegue Storyboard::_makeSegue(ViewController *source, const QString &identifier)
{
    StoryboardSegue segue;
    segue.identifier = identifier;
    segue.source = source;
    const QString board = source->storyboardName();
    // Looks first under the source's scene identifier, then under its class name. A miss leaves
    // the segue with no destination and the default Show kind.
    auto it = registry().segues.constFind(key(key(board, source->storyboardIdentifier()), identifier));
    if (it == registry().segues.constEnd())
        it = registry().segues.constFind(key(key(board, source->className()), identifier));
    if (it == registry().segues.constEnd()) {
        qWarning("storyboard: %s has no segue \"%s\"", qPrintable(source->className()), qPrintable(identifier));
        return segue;
    }
    segue.kind = it->kind;
    // Each segue builds a new destination controller.
    segue.destination = instantiate(board, it->destination);
    return segue;
}
