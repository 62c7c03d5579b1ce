// The dashboard's first read, begun as "/home" is entered, beside the screen's code.
import { earlyRequest } from '../../core/earlyRequest';
import type { HomeTask } from './homeRecords';
import { homeService } from './homeService';

export const loadHomeData = (): Promise<[HomeTask[], number]> =>
  Promise.all([homeService.getTasks(), homeService.countNotes()]);

export const homeDataRequest = earlyRequest(loadHomeData);
