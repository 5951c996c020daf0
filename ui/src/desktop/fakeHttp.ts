// Tests answer requests by address without a network: a handler returns a Response, a value to send as JSON,
// or throws to act like a network failure. Every request is recorded.
import { vi } from 'vitest';
import { setHttpTransport } from './http';

export type FakeHttpHandler = (url: string, init?: RequestInit) => unknown;

export function installFakeHttp(handler: FakeHttpHandler) {
  const transport = vi.fn(async (url: string, init?: RequestInit) => {
    const answer = await handler(url, init);
    if (answer instanceof Response) return answer;
    return new Response(JSON.stringify(answer), { status: 200, headers: { 'Content-Type': 'application/json' } });
  });
  setHttpTransport(transport);
  return transport;
}

export function removeFakeHttp(): void {
  setHttpTransport(null);
}
