/*
 * Reads /proc/self/mountinfo into MountEntry values, sorts file system type names into MountKind,
 * and asks sysfs whether a block device is removable. MountKinds indexes the kind of each mounted
 * device by its dev_t. MountCrossing keeps one such index behind a mutex. When asked about a
 * device that is not listed, it reads the table again, once per such device, and then answers,
 * entering devices that are still unknown.
 */
#include "platform/watching/MountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/sysmacros.h>

namespace {

// The kernel writes space, tab, newline and backslash in mountinfo paths as
// octal escapes ("\040"); everything else is the raw bytes of the path.
QByteArray unescapeOctal(const QByteArray &field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](qsizetype at) {
            return at < field.size() && field.at(at) >= '0' && field.at(at) <= '7';
        };
        // Only a backslash followed by three octal digits is decoded: "\040" gives 0*64 + 4*8 + 0
        // = 32, and i skips the three digits. A backslash without three digits after it is copied
        // as is.
        if (field.at(i) == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            bytes.append(char((field.at(i + 1) - '0') * 64 + (field.at(i + 2) - '0') * 8
                              + (field.at(i + 3) - '0')));
            i += 3;
        } else {
            bytes.append(field.at(i));
        }
    }
    return bytes;
}

QString decodedPath(const QByteArray &field)
{
    return QFile::decodeName(unescapeOctal(field));
}

std::optional<MountEntry> parseLine(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    // id parent major:minor root mountPoint options [optional...] - type source superOptions
    const qsizetype separator = fields.indexOf("-", 6);
    // A line with fewer than six fields, no separator, or nothing after the separator for type and
    // source is skipped; the empty piece after a final newline also ends here.
    if (fields.size() < 6 || separator < 0 || separator + 2 >= fields.size())
        return std::nullopt;
    const QList<QByteArray> device = fields.at(2).split(':');
    bool majorOk = false;
    bool minorOk = false;
    MountEntry entry;
    if (device.size() != 2)
        return std::nullopt;
    entry.major = device.at(0).toUInt(&majorOk);
    entry.minor = device.at(1).toUInt(&minorOk);
    if (!majorOk || !minorOk)
        return std::nullopt;
    entry.root = decodedPath(fields.at(3));
    entry.mountPoint = decodedPath(fields.at(4));
    entry.fileSystemType = QString::fromUtf8(unescapeOctal(fields.at(separator + 1)));
    entry.source = decodedPath(fields.at(separator + 2));
    if (!entry.mountPoint.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return entry;
}

QString readFirstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readLine().trimmed());
}

}  // namespace

MountKind mountKindOfType(const QString &fileSystemType)
{
    static const QSet<QString> network {
        QStringLiteral("nfs"),       QStringLiteral("nfs4"),   QStringLiteral("cifs"),
        QStringLiteral("smb3"),      QStringLiteral("smbfs"),  QStringLiteral("ncpfs"),
        QStringLiteral("9p"),        QStringLiteral("afs"),    QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("lustre"), QStringLiteral("davfs"),
        QStringLiteral("coda"),
    };
    static const QSet<QString> pseudo {
        QStringLiteral("proc"),        QStringLiteral("sysfs"),      QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),      QStringLiteral("cgroup"),     QStringLiteral("cgroup2"),
        QStringLiteral("debugfs"),     QStringLiteral("tracefs"),    QStringLiteral("securityfs"),
        QStringLiteral("pstore"),      QStringLiteral("bpf"),        QStringLiteral("configfs"),
        QStringLiteral("mqueue"),      QStringLiteral("hugetlbfs"),  QStringLiteral("autofs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("fusectl"),    QStringLiteral("efivarfs"),
        QStringLiteral("nsfs"),        QStringLiteral("rpc_pipefs"), QStringLiteral("selinuxfs"),
        QStringLiteral("nfsd"),        QStringLiteral("overlay"),    QStringLiteral("aufs"),
        QStringLiteral("shiftfs"),
    };
    // fuseblk is tested before the fuse rules so that it counts as local; any other "fuse" or
    // "fuse." type is fuse, and names in neither set fall through to local.
    if (fileSystemType == QLatin1String("fuseblk"))
        return MountKind::local;
    if (fileSystemType == QLatin1String("fuse")
        || fileSystemType.startsWith(QLatin1String("fuse.")))
        return MountKind::fuse;
    if (network.contains(fileSystemType))
        return MountKind::network;
    if (pseudo.contains(fileSystemType))
        return MountKind::pseudo;
    return MountKind::local;
}

dev_t MountEntry::device() const
{
    return makedev(major, minor);
}

QList<MountEntry> parseMountInfo(const QByteArray &text)
{
    QList<MountEntry> entries;
    for (const QByteArray &line : text.split('\n')) {
        if (const auto entry = parseLine(line))
            entries.append(*entry);
    }
    return entries;
}

QList<MountEntry> readMountTable()
{
    // readAll() on a proc file: its size reads as 0, so QFile reads to the end.
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseMountInfo(file.readAll());
}

std::optional<bool> isInternalBlockDevice(unsigned major, unsigned minor, const QString &sysfsRoot)
{
    if (major == 0)
        return std::nullopt;
    // For 8:1 under /sys this is /sys/dev/block/8:1, a link that canonicalFilePath resolves to the
    // device's folder; an empty result means there is no such link.
    const QString link = sysfsRoot + QStringLiteral("/dev/block/%1:%2").arg(major).arg(minor);
    QString device = QFileInfo(link).canonicalFilePath();
    if (device.isEmpty())
        return std::nullopt;
    // A device whose resolved path runs through a usb folder is not internal, whatever its
    // removable flag says.
    if (device.contains(QLatin1String("/usb")))
        return false;
    // A partition's "removable" flag lives on its disk, the folder above.
    if (QFileInfo::exists(device + QStringLiteral("/partition")))
        device = QFileInfo(device).path();
    const QString removable = readFirstLine(device + QStringLiteral("/removable"));
    // Only an exact "1" or "0" answers; a missing or unreadable file reads as empty and gives
    // none.
    if (removable == QLatin1String("1"))
        return false;
    if (removable == QLatin1String("0"))
        return true;
    return std::nullopt;
}

MountKinds::MountKinds(const QList<MountEntry> &table)
{
    // Entries that share a device, such as bind mounts, keep the kind of the last one listed,
    // since insert replaces.
    for (const MountEntry &entry : table)
        m_kinds.insert(entry.device(), mountKindOfType(entry.fileSystemType));
}

std::optional<MountKind> MountKinds::kindOf(dev_t device) const
{
    const auto found = m_kinds.constFind(device);
    if (found == m_kinds.cend())
        return std::nullopt;
    return *found;
}

// The table is read once at construction; later reads happen only in mayEnter.
MountCrossing::MountCrossing(std::function<QList<MountEntry>()> mountTable)
    : m_mountTable(std::move(mountTable))
    , m_kinds(m_mountTable())
{ }

bool MountCrossing::mayEnter(dev_t device)
{
    std::lock_guard lock(m_lock);
    std::optional<MountKind> kind = m_kinds.kindOf(device);
    // Each unlisted device triggers at most one reread, so a btrfs subvolume that is never listed
    // costs one read in total, not one per call.
    if (!kind && !m_reloadedFor.contains(device)) {
        m_reloadedFor.insert(device);
        m_kinds = MountKinds(m_mountTable());
        kind = m_kinds.kindOf(device);
    }
    return !kind || *kind == MountKind::local;
}
