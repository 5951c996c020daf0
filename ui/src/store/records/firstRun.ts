// The content of a real first run: nothing is stored anywhere, so the store starts with one welcome note.
import { newNote } from './model';
import { emptyData } from '../saving/storeFile';
import type { Note, StoreData } from '../types';

const welcomeItems: [boolean, string][] = [
  [true, 'Notlar — bu not gibi zengin metin, klasör ve [[bağlantı]]'],
  [false, 'Domain — müşteri domain/hosting/mail yenilemelerini takip et'],
  [false, 'Gelir–Gider — kayıtlarını tut, canlı kurla tek para biriminde topla'],
  [false, 'Mesai — üst bardaki kronometreyle çalışma saatini kaydet'],
  [false, 'Bağlantılar — işine yarayan linkleri grupla'],
  [false, 'Şifre Kasası — müşteri girişlerini güvenle sakla'],
];

// Stored content, the same in both interface languages.
export function welcomeNote(now: number): Note {
  const items = welcomeItems
    .map(([checked, text]) => `<li data-type="taskItem" data-checked="${String(checked)}">${text}</li>`)
    .join('');
  return {
    ...newNote('n-welcome', null, now),
    title: 'Hoş geldin',
    body:
      '<p>Velora’a hoş geldin. Ajans işini tek pencereden yönetmen için altı modül burada:</p>' +
      `<ul data-type="taskList">${items}</ul>` +
      '<p>Her şey bu bilgisayarda tutulur; kasa ve kilitli notlar şifrelidir. Bulut yok. İyi çalışmalar.</p>',
    pinned: true,
  };
}

export function firstRunData(now: number): StoreData {
  return { ...emptyData(), notes: [welcomeNote(now)] };
}
