// Stands in for the web view's Notification: records every notice made and lets the test answer for the platform.
import { vi } from 'vitest';

export class FakeNotification extends EventTarget {
  static permission = 'granted';
  static requestPermission = vi.fn(() => Promise.resolve('granted'));
  static made: FakeNotification[] = [];
  static throwOnCreate = false;
  constructor(
    readonly title: string,
    readonly options: { body: string },
  ) {
    super();
    if (FakeNotification.throwOnCreate) throw new TypeError('Illegal constructor');
    FakeNotification.made.push(this);
  }
  answer(kind: 'show' | 'error'): void {
    this.dispatchEvent(new Event(kind));
  }
}

// A granted platform with no notice made yet, in the place of the real one until `vi.unstubAllGlobals()`.
export function installFakeNotification(): void {
  FakeNotification.permission = 'granted';
  FakeNotification.made = [];
  FakeNotification.throwOnCreate = false;
  FakeNotification.requestPermission.mockReset();
  FakeNotification.requestPermission.mockImplementation(() => Promise.resolve('granted'));
  vi.stubGlobal('Notification', FakeNotification);
}
