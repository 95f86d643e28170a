// A live test as the suite runs one, for live_page_stopped.test.mjs to stop
// half-way: a server on a profile the test made, one on a temporary profile
// of its own, and Chromium on the page. Its first line says, as JSON, the
// servers it started and the folders that it and they made; then it waits
// to be stopped.
import { launchChromium, startServer, temporaryFolder, waitForLink } from './live_page_harness.mjs';

const profile = temporaryFolder('live_stopped_profile_');
const userData = temporaryFolder('live_stopped_chromium_');
const onProfile = await startServer(['--profile', profile]);
const onItsOwn = await startServer([]);
const context = await launchChromium(userData, { width: 800, height: 600 });
const page = context.pages()[0] ?? await context.newPage();
await page.goto(onProfile.url);
await waitForLink(page, 'live');
const ownProfile = onItsOwn.output().match(/Memories: (.*)\/FSX Tavelo\//)[1];
console.log(JSON.stringify({
  servers: [onProfile.child.pid, onItsOwn.child.pid],
  testFolders: [profile, userData],
  serverFolders: [ownProfile],
}));
setInterval(() => {}, 1 << 30);  // until stopped
