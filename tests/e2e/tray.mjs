// The menu-bar icon as the desktop's tray host sees it: its StatusNotifierItem and its exported menu, reached over
// the test's session bus with gdbus.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';

function gdbus(...args) {
  return execFileSync('gdbus', ['call', '--session', ...args], { encoding: 'utf8' });
}

// The icon's bus name (org.kde.StatusNotifierItem-PID-N) of the app with that process id; undefined until it is on
// the bus.
export function trayItemOf(pid) {
  const names = gdbus('--dest', 'org.freedesktop.DBus', '--object-path', '/org/freedesktop/DBus', '--method',
    'org.freedesktop.DBus.ListNames');
  return names.match(new RegExp(`org\\.kde\\.StatusNotifierItem-${pid}-[0-9]+`))?.[0];
}

// A left click on the icon.
export const activate = (item) =>
  gdbus('--dest', item, '--object-path', '/StatusNotifierItem', '--method', 'org.kde.StatusNotifierItem.Activate',
    '0', '0');

// The menu's top-level items in their order: [{ id, label }].
export function menuItems(item) {
  const layout = gdbus('--dest', item, '--object-path', '/MenuBar', '--method', 'com.canonical.dbusmenu.GetLayout',
    '--', '0', '-1', '[]');
  return [...layout.matchAll(/<\((\d+), \{[^}]*'label': <'([^']*)'>/g)].map((m) => ({ id: m[1], label: m[2] }));
}

// Clicks the menu item with that label, as the tray host does when the user picks it.
export function clickMenuItem(item, label) {
  const entry = menuItems(item).find((m) => m.label === label);
  assert.ok(entry, `menu item ${label}`);
  gdbus('--dest', item, '--object-path', '/MenuBar', '--method', 'com.canonical.dbusmenu.Event', entry.id, 'clicked',
    '<0>', '0');
}

// The ToolTip property is (icon name, icon pixmaps, title, description); the title carries the text.
export function tooltipOf(item) {
  const reply = gdbus('--dest', item, '--object-path', '/StatusNotifierItem', '--method',
    'org.freedesktop.DBus.Properties.Get', 'org.kde.StatusNotifierItem', 'ToolTip');
  return /\(<\('', @a\(iiay\) \[\], '([^']*)', ''\)>,\)/.exec(reply)?.[1];
}
