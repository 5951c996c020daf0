// The web view's system notifications, reached only here so tests can put a fake in their place.

export type NoticePermission = 'default' | 'granted' | 'denied';

interface NotificationLike {
  addEventListener(type: 'show' | 'error', listener: () => void): void;
}

interface NotificationApi {
  readonly permission: string;
  requestPermission(): Promise<string> | void;
  new (title: string, options: { body: string }): NotificationLike;
}

function api(): NotificationApi | null {
  const n = (globalThis as { Notification?: NotificationApi }).Notification;
  return typeof n === 'function' ? n : null;
}

// null when the platform offers no notifications.
export function noticePermission(): NoticePermission | null {
  const n = api();
  if (!n) return null;
  return n.permission === 'granted' || n.permission === 'default' ? n.permission : 'denied';
}

// Asks once; the answer is read from `permission` at the next check, so nothing waits for it.
export function askNoticePermission(): void {
  try {
    const answer = api()?.requestPermission();
    if (answer && typeof answer.catch === 'function') answer.catch(() => {});
  } catch {
    // A refusing platform is the same as a refusal.
  }
}

// Settles true once the platform reports the notice shown, false when it cannot show it.
export function showNotice(title: string, body: string): Promise<boolean> {
  const n = api();
  if (!n) return Promise.resolve(false);
  return new Promise((settle) => {
    try {
      const notice = new n(title, { body });
      notice.addEventListener('show', () => settle(true));
      notice.addEventListener('error', () => settle(false));
    } catch {
      settle(false);
    }
  });
}
