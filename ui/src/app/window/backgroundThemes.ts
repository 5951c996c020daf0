// The dark background palettes in menu order. `c` is the swatch, always the palette's --bg; the colours
// themselves live in the theme style sheet. komur is the base look and has no rule of its own.
export interface BackgroundTheme {
  id: string;
  label: string;
  c: string;
  group: string;
}

export const defaultBackground = 'komur';

export const backgroundThemes: readonly BackgroundTheme[] = [
  { id: 'siyah', label: 'Siyah', c: '#060607', group: 'Gri Tonları' },
  { id: 'obsidyen', label: 'Obsidyen', c: '#0f1013', group: 'Gri Tonları' },
  { id: 'komur', label: 'Kömür', c: '#1c1d20', group: 'Gri Tonları' },
  { id: 'fume', label: 'Füme', c: '#212327', group: 'Gri Tonları' },
  { id: 'kursun', label: 'Kurşun', c: '#26282d', group: 'Gri Tonları' },
  { id: 'gri', label: 'Koyu Gri', c: '#2a2d33', group: 'Gri Tonları' },
  { id: 'acikgri', label: 'Açık Gri', c: '#32363d', group: 'Gri Tonları' },
  { id: 'cakil', label: 'Çakıl', c: '#3b3f47', group: 'Gri Tonları' },
  { id: 'gumus', label: 'Gümüş', c: '#454a53', group: 'Gri Tonları' },
  { id: 'antrasit-koyu', label: 'Koyu', c: '#14171c', group: 'Antrasit' },
  { id: 'antrasit-acik', label: 'Açık', c: '#232830', group: 'Antrasit' },
  { id: 'mavi-koyu', label: 'Gece', c: '#0e1120', group: 'Mavi' },
  { id: 'mavi-orta', label: 'Lacivert', c: '#101422', group: 'Mavi' },
  { id: 'mavi-acik', label: 'Buz', c: '#182034', group: 'Mavi' },
  { id: 'mor-koyu', label: 'Koyu', c: '#17131f', group: 'Mor' },
  { id: 'mor-acik', label: 'Açık', c: '#221c30', group: 'Mor' },
  { id: 'yesil-koyu', label: 'Orman', c: '#0f1913', group: 'Yeşil' },
  { id: 'yesil-acik', label: 'Adaçayı', c: '#18271d', group: 'Yeşil' },
  { id: 'turkuaz-koyu', label: 'Koyu', c: '#0d1a1e', group: 'Turkuaz' },
  { id: 'turkuaz-acik', label: 'Açık', c: '#16292f', group: 'Turkuaz' },
  { id: 'kahve-koyu', label: 'Koyu', c: '#1a1512', group: 'Kahve' },
  { id: 'kahve-acik', label: 'Açık', c: '#26201a', group: 'Kahve' },
  { id: 'bordo-koyu', label: 'Koyu', c: '#1d1214', group: 'Bordo' },
  { id: 'bordo-acik', label: 'Açık', c: '#2a1a1d', group: 'Bordo' },
  { id: 'zeytin-koyu', label: 'Koyu', c: '#1a1a11', group: 'Zeytin' },
  { id: 'zeytin-acik', label: 'Açık', c: '#26261a', group: 'Zeytin' },
];
