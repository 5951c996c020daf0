// The main screens in rail order; each id is also the name of its rail icon.
export interface NavItem {
  id: string;
  label: string;
}

export const navItems: readonly NavItem[] = [
  { id: 'notes', label: 'Notlar' },
  { id: 'crm', label: 'Domain' },
  { id: 'finance', label: 'Gelir-Gider' },
  { id: 'work', label: 'Mesai' },
  { id: 'bookmarks', label: 'Bağlantılar' },
  { id: 'vault', label: 'Şifre Kasası' },
];
