// The way into the domain screen shared by its browser tests and benchmarks: the first run's master password,
// optionally stored domains, the unlock and the rail's domain button.

// `label` is the password field's label in the page's language.
export async function unlock(page, password, label = 'Parola') {
  const field = page.getByLabel(label, { exact: true });
  await field.fill(password);
  await field.press('Enter');
  await page.locator('.rail').waitFor();
}

// Stores the domains as the whole record store (with no journal over it); the page reads them at its next start.
export function storeDomains(page, domains) {
  return page.evaluate((records) => {
    localStorage.removeItem('velora:v1:journal');
    const data = { notes: [], folders: [], domains: records, finance: [], bookmarks: [], vault: [], work: [] };
    localStorage.setItem('velora:v1', JSON.stringify(data));
  }, domains);
}

export async function openDomainScreen(page, password, { domains } = {}) {
  await page.evaluate(() => localStorage.setItem('velora:lang', 'tr'));
  await page.reload();
  await page.getByLabel('Yeni parola').fill(password);
  await page.getByLabel('Parola tekrar').fill(password);
  await page.getByRole('button', { name: /Parolayı Kaydet/ }).click();
  if (domains) {
    await page.getByLabel('Parola', { exact: true }).waitFor();
    // The first run writes its records a moment after the lock screen is up: the domains go in after them, or
    // that write would take their place.
    await page.waitForFunction(() => localStorage.getItem('velora:v1') !== null);
    await storeDomains(page, domains);
    await page.reload();
  }
  await unlock(page, password);
  await page.locator('.rail').getByRole('button', { name: 'Domain', exact: true }).click();
  await page.locator('.domains-screen').waitFor();
}
