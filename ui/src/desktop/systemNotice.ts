// The web view's system notifications, reached only here: the note reminders and the renewal notices share one
// reading of the permission and one rule for when a notice counts as shown; tests put a fake in their place.

export type NoticePermission = 'default' | 'granted' | 'denied';

interface NotificationLike {
  addEventListener(type: 'show' | 'error', listener: () => void): void;
}

interface NotificationApi {
  readonly permission: string;
  requestPermission(): Promise<string> | void;
  new (title: string, options: { body: string }): NotificationLike;
}

// Without a notification service on the session bus the engine reports neither event; a notice that has said
// nothing by then is taken as not shown, so the caller may try again with a new one.
const answerWithinMs = 10_000;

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

// Settles true once the platform reports the notice shown; false when it reports an error, cannot make the notice,
// or says nothing within the answer time. A late answer changes nothing.
export function showNotice(title: string, body: string): Promise<boolean> {
  const n = api();
  if (!n) return Promise.resolve(false);
  return new Promise((resolve) => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const settle = (shown: boolean) => {
      clearTimeout(timer);
      resolve(shown);
    };
    try {
      const notice = new n(title, { body });
      notice.addEventListener('show', () => settle(true));
      notice.addEventListener('error', () => settle(false));
      timer = setTimeout(() => settle(false), answerWithinMs);
    } catch {
      settle(false);
    }
  });
}
